#pragma once

#include "platform/clipboard.h"

#include <QList>
#include <QStringList>

namespace glimso {

// A clipboard that only remembers what was written to it, in order.
class FakeClipboard : public Clipboard {
public:
    bool setImage(const QImage& image) override;
    bool setPngImage(const QByteArray& png, const QImage& image) override;
    bool setImageFile(const QByteArray& png, const QImage& image, const QString& path) override;
    bool setText(const QString& text) override;

    struct Write {
        QImage image; // null for a text write
        QString text;
        QByteArray png; // the encoded form given with the image, if any
        QString file; // the file offered with the image, if any
    };
    // While refusing, writes change nothing and report so (a clipboard that would not take
    // the copy).
    void setRefusing(bool refusing) { m_refusing = refusing; }
    const QList<Write>& writes() const { return m_writes; }
    // The current contents: the last write, if any.
    const Write* current() const { return m_writes.isEmpty() ? nullptr : &m_writes.last(); }

private:
    QList<Write> m_writes;
    bool m_refusing = false;
};

} // namespace glimso
