/*
 * Renders page pageNo as a flat grey JPEG at quality 90, with grey level 40·pageNo mod 256 (page
 * 7: 24).
 */
#include "sim/scanner/pages.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace sim::scanner {

Bytes jpegPage(int pageNo, QSize size) {
  QImage image(size, QImage::Format_Grayscale8);
  image.fill(static_cast<uint>(40 * pageNo % 256));
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPEG", 90);
  return Bytes(bytes.begin(), bytes.end());
}

}  // namespace sim::scanner
