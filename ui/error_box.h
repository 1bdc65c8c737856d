// The error box: the message of a failed handler in a modal box titled with the
// application title, with a stop icon and an OK button.
#pragma once

#include <QString>

class QWidget;

namespace zx {

// The application title; also the caption of every error box.
inline constexpr char kApplicationTitle[] = "Zenitrix";

// Shows `text` (already in its final form, see ErrorBoxText) and returns when the
// user has closed the box. The box is modal for the whole application.
void ShowErrorBox(QWidget* parent, const QString& text);

}  // namespace zx
