#pragma once

// Application attributes that must be set before the application object is
// built: high-DPI scaling (nothing changes at 100 %) and plain raster
// windows, since no widget of the programs draws with OpenGL and setting it
// up would double the start-up time and memory.
void prepareApplication();
