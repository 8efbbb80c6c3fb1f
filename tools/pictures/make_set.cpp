// make: photos in, the set out. Photos are made into pictures several at a time; the set is
// written only when at least one is good.
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

#include "commands.h"
#include "escaped_text.h"
#include "progress.h"
#include "set_folder.h"

namespace fs = std::filesystem;

namespace {

// The photos the inputs name: files as given, and the files of each folder, in name order. A
// folder that cannot be read is named.
std::vector<fs::path> CollectPhotos(const std::vector<fs::path>& inputs) {
  std::vector<fs::path> photos;
  for (const fs::path& input : inputs) {
    std::error_code error;
    if (!fs::is_directory(input, error)) {
      photos.push_back(input);
      continue;
    }
    fs::directory_iterator listing(input, error);
    if (error) {
      Say(input.string() + ": skipped: cannot read the folder: " + error.message());
      continue;
    }
    std::vector<fs::path> inFolder;
    for (const fs::directory_entry& entry : listing) {
      if (entry.path().filename().string().starts_with('.')) continue;
      if (entry.is_regular_file(error)) inFolder.push_back(entry.path());
    }
    std::sort(inFolder.begin(), inFolder.end());
    photos.insert(photos.end(), inFolder.begin(), inFolder.end());
  }
  return photos;
}

// A photo that memory runs out for is skipped like any other that cannot be made.
PictureResult MakeFromFile(const fs::path& path, const MakeRequest& request, MemoryBudget& budget) {
  try {
    auto bytes = ReadPhotoFile(path);
    if (auto* problem = std::get_if<std::string>(&bytes)) return *problem;
    return MakePicture(std::get<std::vector<uint8_t>>(bytes), request.size, request.framing,
                       budget);
  } catch (const std::bad_alloc&) {
    return std::string("not enough memory to make it into a picture");
  }
}

// The processors this process may run on, which may be fewer than the machine has.
unsigned UsableProcessors() {
  cpu_set_t usable;
  if (sched_getaffinity(0, sizeof usable, &usable) != 0) return 1;
  return unsigned(CPU_COUNT(&usable));
}

// Makes the photos first..last into pictures on the processors there are, in place in
// `results`.
void MakeSome(const std::vector<fs::path>& photos, std::size_t first, std::size_t last,
              const MakeRequest& request, std::vector<PictureResult>& results, Progress& progress,
              std::atomic<int>& done, MemoryBudget& budget) {
  std::atomic<std::size_t> next = first;
  auto work = [&] {
    for (std::size_t i; (i = next++) < last;) {
      results[i] = MakeFromFile(photos[i], request, budget);
      progress.Step(++done);
    }
  };
  unsigned workers = std::clamp<unsigned>(UsableProcessors(), 1, 8);
  std::vector<std::jthread> threads;
  for (unsigned t = 1; t < std::min<std::size_t>(workers, last - first); ++t)
    threads.emplace_back(work);
  work();
}

}  // namespace

int MakeSet(const fs::path& folder, const MakeRequest& request) {
  if (std::optional<std::string> foreign = ForeignFile(folder)) {
    Say((folder / *foreign).string() +
        " is not part of a picture set; the folder is left as it is");
    return kNothingUsable;
  }
  std::vector<fs::path> photos = CollectPhotos(request.inputs);
  std::vector<PictureResult> results(photos.size());
  std::vector<Rgb8Image> pictures;
  std::vector<std::string> sources;
  std::size_t tried = 0;
  {
    Progress progress(int(std::min<std::size_t>(photos.size(), kMostPictures)));
    std::atomic<int> done = 0;
    MemoryBudget budget(kPhotoMemoryBudget);
    // The first 20 good photos in name order: a bad one makes room for the next.
    while (pictures.size() < kMostPictures && tried < photos.size()) {
      std::size_t last = std::min(photos.size(), tried + kMostPictures - pictures.size());
      MakeSome(photos, tried, last, request, results, progress, done, budget);
      for (; tried < last; ++tried) {
        if (auto* problem = std::get_if<std::string>(&results[tried])) {
          progress.Say("brindlemark-pictures: " + photos[tried].string() +
                       ": skipped: " + *problem);
          continue;
        }
        pictures.push_back(std::move(std::get<Rgb8Image>(results[tried])));
        sources.push_back(fs::absolute(photos[tried]).lexically_normal().string());
      }
    }
  }
  if (tried < photos.size()) {
    Say(std::to_string(photos.size() - tried) + " photos left out: a set holds at most " +
        std::to_string(kMostPictures) + " pictures, the first in name order");
  }
  if (pictures.empty()) {
    Say("no usable photo; the picture set is not changed");
    return kNothingUsable;
  }
  std::string problem;
  std::optional<QuantisedSet> set = QuantiseTogether(pictures, problem);
  if (!set || !WriteSet(folder, *set, sources, problem)) {
    Say(problem + "; the picture set is not changed");
    return kNothingUsable;
  }
  std::printf("%zu pictures in %s\n", pictures.size(), Escaped(folder.string()).c_str());
  return kSucceeded;
}
