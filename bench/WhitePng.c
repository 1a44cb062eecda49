/* The reference for the renderer's whole-process time: a minimal C program
   that writes a white 500 x 505 PNG with libpng's defaults (24-bit RGB).
   With a count and a pattern ("white 72 out%03d.png") it writes that many
   such files, one after another, in the one process. */

#include <png.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int WriteWhite(const char* Path) {
  static png_byte Row[3 * 500];
  FILE* File;
  png_structp Png;
  png_infop Info;
  int Y;
  if ((File = fopen(Path, "wb")) == NULL)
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

int main(int argc, char** argv) {
  char Name[4096];
  int Count, K;
  if (argc == 2)
    return WriteWhite(argv[1]);
  if (argc != 3 || (Count = atoi(argv[1])) <= 0)
    return 2;
  for (K = 0; K < Count; ++K) {
    snprintf(Name, sizeof Name, argv[2], K);
    if (WriteWhite(Name) != 0)
      return 1;
  }
  return 0;
}
