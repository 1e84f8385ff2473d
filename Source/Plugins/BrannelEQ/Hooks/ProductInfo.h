#pragma once

// What both builds of the equaliser say about their maker.
#define BRANNELEQ_VERSION "3.53"
#define BRANNELEQ_COPYRIGHT "Copyright (c) Ostrel Audio. All rights reserved."
#define BRANNELEQ_WEB_ADDRESS "https://www.ostrel-audio.example/"
