// SPDX-License-Identifier: MIT
// The form description of TForm1: what its form resource holds.
#pragma once

#include "forms/FormDescription.h"

const TFormDescription& Form1Description();
