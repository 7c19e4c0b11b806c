// A Z4 file as SAVE writes it: byte 0, each object as 170, its size index and its pixels,
// then 171, the count, the highlighted object, the bytes used, a spare word and the
// palette of 6 bits.
export const sizes = [
  [16, 16], [24, 16], [32, 16], [16, 24], [24, 24], [32, 24], [16, 32], [24, 32], [32, 32],
];

export function pixel(k, x, y) {
  return 1 + ((x * 7 + y * 13 + k * 29) % 169);
}

export function paletteEntry(k) {
  return [k % 64, (3 * k + 1) % 64, (5 * k + 2) % 64];
}

export function z4Of(sizeIndices) {
  const bytes = [0];
  sizeIndices.forEach((index, k) => {
    const [width, height] = sizes[index - 1];
    bytes.push(170, index);
    for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) bytes.push(pixel(k, x, y));
  });
  const used = bytes.length - 1;
  bytes.push(171, sizeIndices.length, 0, used & 0xff, used >> 8, 0, 0);
  for (let k = 0; k < 256; k++) bytes.push(...paletteEntry(k));
  return Buffer.from(bytes);
}

export function eightBits(six) {
  return Math.floor((six * 255 + 31) / 63);
}
