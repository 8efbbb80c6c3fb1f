// The pages of the program's files that starting touched: relocating every library and setting
// up the platform reads far more of them than a program that then waits and draws now and then
// needs again.
#pragma once

namespace win16 {

// Gives back every page of a file the process maps that holds nothing of its own (mapped read
// only and never copied on write): what is read again comes in afresh from the file, as the
// system may fetch it anyway. Written pages and anonymous memory are left alone. The program calls
// it as it starts, for what loading the libraries touched, and again once the screen shows.
void GiveBackStartupPages();

}  // namespace win16
