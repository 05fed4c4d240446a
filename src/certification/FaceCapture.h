#pragma once

#include <QImage>
#include <functional>

class MarkCamera;
class ViewController;

namespace FaceCapture {

// Presents a new face camera with its outline from the screen. The photo, upright, reaches
// `taken` only while the screen lives; a cancel just closes the camera.
MarkCamera* present(ViewController* screen, std::function<void(const QImage& photo)> taken);

// Pushes the upload screen for the logged-in user's own certification with the photo.
void pushOwnUpload(ViewController* screen, const QImage& photo);

} // namespace FaceCapture
