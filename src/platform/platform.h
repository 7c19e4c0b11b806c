// Everything the program may call of the emulated PC.
#pragma once

#include "platform/dos.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/outside_files.h"
#include "platform/timer.h"
#include "platform/video.h"
