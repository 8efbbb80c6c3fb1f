// make: photos in, the set out. Photos are made into pictures several at a time; the set is
// written only when at least one is good.
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <new>
#include <thread>

#include "commands.h"
#include "escaped_text.h"
#include "parallel.h"
#include "progress.h"
#include "set_folder.h"

namespace fs = std::filesystem;

namespace {

constexpr int kOwnMappingFrom = 256 * 1024;
constexpr unsigned kMostPhotosAtOnce = 4;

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
  // Each photo of 12 megapixels holds some 20 MB while it is made; four at a time keep the
  // whole run near 100 MB, where eight took 170, for a fraction of the time.
  unsigned workers = std::clamp<unsigned>(UsableProcessors(), 1, kMostPhotosAtOnce);
  std::vector<std::jthread> threads;
  for (unsigned t = 1; t < std::min<std::size_t>(workers, last - first); ++t)
    threads.emplace_back(work);
  work();
}

}  // namespace

int MakeSet(const fs::path& folder, const MakeRequest& request) {
  // Photos are made on several threads, each in a heap arena of its own. With glibc's sliding
  // threshold a freed photo would stay in its arena for the next, and the arenas together would
  // hold one for every thread until the end; buffers from this size on are mapped of their own
  // and handed back as soon as they are freed.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingFrom);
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
