// The modal error box of the window: application title as caption, stop icon, OK.
#include "ui/error_box.h"

#include <QMessageBox>

namespace zx {

void ShowErrorBox(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Critical, QString::fromUtf8(kApplicationTitle), text,
                    QMessageBox::Ok, parent);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

}  // namespace zx
