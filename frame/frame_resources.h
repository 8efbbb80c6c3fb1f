// The frame's own resources (frame.rc): the templates of the password dialogs, which every
// saver built on the frame links beside its own resources.
#pragma once

#include "win16/module.h"

// Template ids of the frame's dialogs. The change-password dialog's id is the frame's own
// choice; a configuration dialog runs it by this name.
constexpr UINT kEnterPasswordTemplate = 2001;
constexpr UINT kWrongPasswordTemplate = 2002;
constexpr UINT kChangePasswordTemplate = 2004;

const win16::ResourceSet& FrameResources();

// A saver's resources followed by the frame's. Lookups take the first match, so a saver's own
// template of the same id replaces the frame's.
win16::ResourceSet WithFrameResources(const win16::ResourceSet& saver);
