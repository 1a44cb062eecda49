/* The reference for the renderer's whole-process time: a minimal C program
   that writes a white 500 x 505 PNG with libpng's defaults (24-bit RGB). */

#include <png.h>
#include <stdio.h>
#include <string.h>

int main(int argc, char** argv) {
  static png_byte Row[3 * 500];
  FILE* File;
  png_structp Png;
  png_infop Info;
  int Y;
  if (argc < 2 || (File = fopen(argv[1], "wb")) == NULL)
    return 1;
  Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, NULL, NULL, NULL);
  Info = png_create_info_struct(Png);
  if (setjmp(png_jmpbuf(Png)))
    return 1;
  png_init_io(Png, File);
  png_set_IHDR(Png, Info, 500, 505, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(Png, Info);
  memset(Row, 255, sizeof Row);
  for (Y = 0; Y < 505; ++Y)
    png_write_row(Png, Row);
  png_write_end(Png, Info);
  png_destroy_write_struct(&Png, &Info);
  return fclose(File) == 0 ? 0 : 1;
}
