// Message boxes: modal prompts with a nested event loop of their own.
#pragma once

#include <string>

// Shows a message box as the flags say (buttons in the low nibble, icon in
// the next) and returns the answer once it has been closed. Timer ticks and
// other events go on being delivered meanwhile.
int MessageBoxPrompt(const std::string& Text, const std::string& Caption, int Flags);

// The advice that ends the error report, in ISO 8859-1.
std::string ErrorAdvice();
