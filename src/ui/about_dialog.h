// Help > About: the program, its version and a credit line.
#pragma once

class QWidget;

namespace tolvask::ui {

inline constexpr const char* kVersionLine = "Version: 1.0.0.0";
inline constexpr const char* kCreditLine = "Tolvask, an ActionScript 3 decompiler, by the Tolvask developers";

// Shows the About box and returns when it is closed.
void showAboutDialog(QWidget* parent);

}  // namespace tolvask::ui
