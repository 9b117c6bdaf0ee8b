/*
 * Builds the four crop fields as labelled rows of a given form, in left, top, width, height order,
 * and hands back pointers to them.
 */
#include "cropeditor/CropFields.h"

#include <QFormLayout>

namespace cropeditor {

namespace {

CropField* AddRow(QFormLayout& form, const char* objectName, const QString& label)
{
    auto* field = new CropField;
    field->setObjectName(QString::fromLatin1(objectName));
    // addRow gives the parentless field to the layout, which reparents it to the layout's widget.
    form.addRow(label, field);
    return field;
}

} // namespace

CropFields AddCropFieldRows(QFormLayout& form)
{
    CropFields fields;
    fields.edLeft = AddRow(form, "edLeft", QStringLiteral("Crop area left:"));
    fields.edTop = AddRow(form, "edTop", QStringLiteral("Crop area top:"));
    fields.edWidth = AddRow(form, "edWidth", QStringLiteral("Crop area width:"));
    fields.edHeight = AddRow(form, "edHeight", QStringLiteral("Crop area height:"));
    return fields;
}

} // namespace cropeditor
