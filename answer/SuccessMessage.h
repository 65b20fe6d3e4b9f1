// SPDX-License-Identifier: MIT
// What the solver is told on a correct answer: to send it in to the forum's
// official account.
#pragma once

#include <string_view>

inline constexpr std::u16string_view SuccessMessage = u"请把答案回复到论坛公众号！";
