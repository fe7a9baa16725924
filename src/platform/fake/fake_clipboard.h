#pragma once

#include "platform/clipboard.h"

#include <QList>
#include <QStringList>

namespace glimso {

// A clipboard that only remembers what was written to it, in order.
class FakeClipboard : public Clipboard {
public:
    void setImage(const QImage& image) override;
    void setPngImage(const QByteArray& png, const QImage& image) override;
    void setImageFile(const QByteArray& png, const QImage& image, const QString& path) override;
    void setText(const QString& text) override;

    struct Write {
        QImage image; // null for a text write
        QString text;
        QByteArray png; // the encoded form given with the image, if any
        QString file; // the file offered with the image, if any
    };
    const QList<Write>& writes() const { return m_writes; }
    // The current contents: the last write, if any.
    const Write* current() const { return m_writes.isEmpty() ? nullptr : &m_writes.last(); }

private:
    QList<Write> m_writes;
};

} // namespace glimso
