#pragma once

#include "DevService.h"

class DemoData;

// The records endpoints of the local service, answered from the demo people's histories: the
// payment records and the grant records of an insurance type, and the monthly reporting states
// of a year, each for the person whose session the token names.
namespace RecordsRoutes {

ScriptedAnswer paymentList(DemoData& data, const RecordedRequest& request);
ScriptedAnswer grantList(DemoData& data, const RecordedRequest& request);
ScriptedAnswer monthPhotos(DemoData& data, const RecordedRequest& request);

} // namespace RecordsRoutes
