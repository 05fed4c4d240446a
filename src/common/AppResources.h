#pragma once

// Registers the application's compiled-in resources (images, voice clips, data). They live in a
// static library, which a link registers only on demand; calling this more than once is harmless.
void registerAppResources();
