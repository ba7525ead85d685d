/*
 * Shows the page's name and, when a device is selected, a second line with its id, its type and,
 * if it has one, its quoted name. The calls that show or rebuild the page all end in ShowSelected,
 * which composes the whole text anew from the document.
 */
#include "client/window/pages/named_page.h"

#include <QLabel>
#include <QVBoxLayout>

#include <utility>

#include "client/core/document/document_tqs.h"
#include "model/traits/device_type_names.h"
#include "model/traits/enumeration_names.h"

namespace silta {
CSiltaNamedPage::CSiltaNamedPage(std::u16string name, CSiltaDocTqs& document, QWidget* parent)
    : QWidget(parent), name_(std::move(name)), document_(document), label_(new QLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_, 0, Qt::AlignLeft | Qt::AlignTop);
    label_->setText(QString::fromStdU16String(name_));
}

void CSiltaNamedPage::ShowSelected() {
    std::u16string device;
    // Reset first, so that no selection or an empty slot leaves kNoSlot and the bare name, not the
    // previous device.
    slot_ = kNoSlot;
    {
        CSiltaNetworkLock lock(document_.network);
        const uint8_t slot = document_.selectedDevice;
        if (const CSiltaDevice* d = slot == CSiltaDocTqs::kNoDevice ? nullptr : document_.network.GetDevice(slot)) {
            slot_ = slot;
            device.append(GetDeviceIdName(slot)).append(u": ").append(GetDeviceTypeName(d->typeCode));
            if (!d->name.empty()) device.append(u" \"").append(d->name).append(u"\"");
        }
    }
    QString text = QString::fromStdU16String(name_);
    if (!device.empty()) text += QLatin1Char('\n') + QString::fromStdU16String(device);
    label_->setText(text);
}

QString CSiltaNamedPage::Text() const { return label_->text(); }

}  // namespace silta
