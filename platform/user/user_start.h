// USER's start in the running platform. It is defined at the top of USER
// (user/dialogs/user_start.cpp), the one place that sees both its rooms.
#pragma once

namespace win16 {

// Makes USER's state, fills in GDI's window hooks and registers the classes every program
// finds there: the controls and the dialog class. GDI must have started.
void StartUser();

}  // namespace win16
