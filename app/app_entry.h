// How a host starts and ends the game: the initialisation entry (given the
// host's environment handle) and the end of the process's application.
#pragma once

extern "C" {
// Writes the start-up log line and replaces the application object.
void velmora_app_init(void* env);
// Destroys the application object, as process exit does.
void velmora_app_shutdown();
}
