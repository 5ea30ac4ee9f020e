// Decodes a picture file to RGBA pixels in the web view, for the image imports.
export interface DecodedImage {
  width: number;
  height: number;
  data: Uint8ClampedArray;
}

export async function decodeImageFile(file: Blob): Promise<DecodedImage> {
  const bitmap = await createImageBitmap(file);
  try {
    const canvas = document.createElement('canvas');
    canvas.width = bitmap.width;
    canvas.height = bitmap.height;
    const context = canvas.getContext('2d', { willReadFrequently: true });
    if (!context) throw new Error('No 2D canvas.');
    context.drawImage(bitmap, 0, 0);
    const image = context.getImageData(0, 0, bitmap.width, bitmap.height);
    return { width: image.width, height: image.height, data: image.data };
  } finally {
    bitmap.close();
  }
}

/** True for files the browser calls images, or whose name says so. */
export function isImageFile(file: { name: string; type: string }): boolean {
  return file.type.startsWith('image/') || /\.(png|gif|jpe?g|bmp|webp)$/i.test(file.name);
}

/** Reads a file picked in the web view as text. */
export function readPickedText(file: Blob): Promise<string> {
  return file.text();
}
