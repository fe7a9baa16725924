/*
 * Keeps one record per accepted write, filling only the fields which that kind of write carries.
 * While refusing, a write returns false and leaves the list as it was.
 */
#include "platform/fake/fake_clipboard.h"

namespace glimso {

bool FakeClipboard::setImage(const QImage& image)
{
    if (m_refusing) return false;
    m_writes.append({image, {}, {}, {}});
    return true;
}

bool FakeClipboard::setPngImage(const QByteArray& png, const QImage& image)
{
    if (m_refusing) return false;
    // The bytes are kept as given, even when empty; nothing is encoded from the image.
    m_writes.append({image, {}, png, {}});
    return true;
}

bool FakeClipboard::setImageFile(const QByteArray& png, const QImage& image, const QString& path)
{
    if (m_refusing) return false;
    m_writes.append({image, {}, png, path});
    return true;
}

bool FakeClipboard::setText(const QString& text)
{
    if (m_refusing) return false;
    m_writes.append({{}, text, {}, {}});
    return true;
}

} // namespace glimso
