#pragma once

#include "cropeditor/CropHandleId.h"

#include <QWidget>

namespace cropeditor {

// One of the eight 8 x 9 white resizing handles, with the resize cursor of
// its direction; reclip draws it with a raised inner bevel. It paints itself,
// so a window style sheet does not change its look.
class CropHandle : public QWidget {
    Q_OBJECT

public:
    CropHandle(CropHandleId id, bool bevelled, QWidget* parent);

    CropHandleId id() const { return id_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const CropHandleId id_;
    const bool bevelled_;
};

} // namespace cropeditor
