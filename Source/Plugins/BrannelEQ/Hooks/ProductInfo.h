#pragma once

// What both builds of the equaliser say about their maker.
#define BRANNELEQ_VERSION "3.53"
#define BRANNELEQ_COPYRIGHT "Copyright (c) Ostrel Audio. All rights reserved."
#define BRANNELEQ_WEB_ADDRESS "https://www.ostrel-audio.example/"
// The editor's default size, that of the factory skin: the editor takes it
// where no skin ever loaded.
#define BRANNELEQ_EDITOR_WIDTH 640
#define BRANNELEQ_EDITOR_HEIGHT 400
