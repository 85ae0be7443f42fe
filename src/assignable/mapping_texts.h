#pragma once

namespace tarvik {

// The title of every message box of the mapping page, and what an empty selector shows.
inline constexpr const char* user_assignable_caption = "User Assignable Registers";
inline constexpr const char* select_parameter = "Select Parameter";

}  // namespace tarvik
