/*
 * Registers the compiled-in resource collection so resource paths resolve.
 */
#include "common/AppResources.h"

#include <QtGlobal>

void registerAppResources()
{
    Q_INIT_RESOURCE(shebao);
}
