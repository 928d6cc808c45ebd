// The standard components that window descriptions may name.
#pragma once

#include "stdctrls/Button.h"
#include "stdctrls/Label.h"
#include "stdctrls/Shape.h"
#include "stdctrls/SpinEdit.h"
#include "stdctrls/Timer.h"

void RegisterStandardClasses();
