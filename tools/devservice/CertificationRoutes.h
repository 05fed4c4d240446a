#pragma once

#include "DevService.h"

#include <QString>

class DemoData;
class ImageStore;

// The monthly photo certification and the store's version lookup of the local service.
namespace CertificationRoutes {

// "/userImage/getUserImage": this month's photo and state of "toIdNumber", "data" null while none.
ScriptedAnswer userImage(const RecordedRequest& request, DemoData& data);
// "/userImage/upload": stores the photo under the image files and gives it the scripted verdict.
ScriptedAnswer upload(const RecordedRequest& request, DemoData& data, ImageStore& images, quint16 imagePort);
// The store lookup: {"resultCount": 1, "results": [{"version": ...}]} for the configured version.
ScriptedAnswer storeLookup(const RecordedRequest& request, const DemoData& data);

} // namespace CertificationRoutes
