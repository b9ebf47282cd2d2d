// stb_image's reader code for the kinds the stand-in host reads with it (BMP, GIF, Photoshop and
// binary PNM files). Only this file compiles the library; PictureFiles.cpp uses its header.
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_ONLY_PSD
#define STBI_ONLY_PNM
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>
