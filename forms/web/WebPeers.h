// SPDX-License-Identifier: MIT
// Inside the web backend: what its two halves share, and the bridge to the
// page, whose side is library_tolvane_forms.js (how texts cross is said
// there). Each function below is one of that library's, with the same
// arguments in the same order and under the same names.
#pragma once

#include <emscripten.h>

#include <cstdint>
#include <string_view>

#include "basics/Text.h"

extern "C" {

// ---- The program calls the page ----

int tolvane_web_create_form(const char16_t* caption, int captionLength, const char16_t* fontName,
                            int fontNameLength, int width, int height, int fontPixels);
void tolvane_web_show_form(int form);
void tolvane_web_set_initial_focus(int field);
int tolvane_web_create_field(int form, const char16_t* accessibleName, int accessibleNameLength,
                             int left, int top, int width, int height);
std::uint32_t* tolvane_web_field_text(int field);
int tolvane_web_field_length(int field);
void tolvane_web_set_field_text(int field, const char16_t* text, int textLength);
void tolvane_web_show_box(const char16_t* text, int textLength, const char16_t* title,
                          int titleLength, bool error);
std::uint32_t* tolvane_web_page_path();
std::uint32_t* tolvane_web_lower_case(const char16_t* text, int textLength);
void tolvane_web_run_aside(void* job, int first);
void tolvane_web_start_timer(int ms);
void tolvane_web_stop_timer();
void tolvane_web_show_busy(int on);

// ---- The page calls the program ----

// After each change of a field's text, with the field's number.
EMSCRIPTEN_KEEPALIVE void tolvane_field_changed(int field);
// A step of work aside, in a turn of the page's own, with the job RunAside gave.
EMSCRIPTEN_KEEPALIVE void tolvane_aside_here(void* job);
// The layer's timer, once its time has come.
EMSCRIPTEN_KEEPALIVE void tolvane_timer_fired();

}  // extern "C"

// A text the page handed over (its length, then its units); frees its memory.
Text FromPage(std::uint32_t* handed);

inline int Units(std::u16string_view text) { return static_cast<int>(text.size()); }
