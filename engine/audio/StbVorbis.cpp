// The Ogg Vorbis decoder the audio device uses, compiled into the game (it needs no more of the
// stb library).
#define STB_VORBIS_NO_STDIO
#include <stb_vorbis.h>
