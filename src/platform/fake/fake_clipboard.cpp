#include "platform/fake/fake_clipboard.h"

namespace glimso {

void FakeClipboard::setImage(const QImage& image)
{
    m_writes.append({image, {}, {}, {}});
}

void FakeClipboard::setPngImage(const QByteArray& png, const QImage& image)
{
    m_writes.append({image, {}, png, {}});
}

void FakeClipboard::setImageFile(const QByteArray& png, const QImage& image, const QString& path)
{
    m_writes.append({image, {}, png, path});
}

void FakeClipboard::setText(const QString& text)
{
    m_writes.append({{}, text, {}, {}});
}

} // namespace glimso
