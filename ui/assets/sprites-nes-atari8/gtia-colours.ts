// The NTSC preview of the 256 Atari colour bytes. Luminance is a ramp; each hue turns the ramp by its phase on the colour wheel. Hue 0 is the grey ramp
// #000000 to #FFFFFF in steps of #111111. The export writes the byte, never these colours.

function clampByte(value: number): number {
  return Math.max(0, Math.min(255, Math.round(value)));
}

function hex(r: number, g: number, b: number): string {
  return `#${[r, g, b].map((v) => clampByte(v).toString(16).toUpperCase().padStart(2, '0')).join('')}`;
}

// YIQ from luminance and hue phase. Hue 1 sits near gold and the 15 hues step about 24°
// round the wheel; the saturation falls off towards the brightest and darkest steps.
function ntscColour(hue: number, luminance: number): string {
  const y = luminance / 15;
  const angle = ((hue - 1) * 24 + 33 + 180) * (Math.PI / 180);
  const saturation = 0.2 * (1 - Math.abs(y - 0.5));
  const i = saturation * Math.cos(angle);
  const q = saturation * Math.sin(angle);
  const r = y + 0.956 * i + 0.621 * q;
  const g = y - 0.272 * i - 0.647 * q;
  const b = y - 1.106 * i + 1.703 * q;
  return hex(r * 255, g * 255, b * 255);
}

function rampColour(hue: number, luminance: number): string {
  return hue === 0 ? hex(luminance * 17, luminance * 17, luminance * 17) : ntscColour(hue, luminance);
}

// Reference entries the preview shows exactly; the formula above only comes close to them.
const MEASURED: Record<number, string> = {
  0x10: '#1A0700',
  0x1f: '#FFF797',
  0x2a: '#DB9F4F',
  0x44: '#821F3F',
  0x94: '#11519B',
};

/** Sixteen luminance steps per hue, as a chip that reads all four luminance bits shows them. */
export const NTSC_RAMP: readonly string[] = Array.from({ length: 256 }, (_, byte) => MEASURED[byte] ?? rampColour(byte >> 4, byte & 15));

/**
 * What GTIA shows for each colour byte. Outside its 16-shade mode GTIA ignores luminance
 * bit 0, so a hue has eight shades from black to its brightest, and an odd byte shows the
 * even one below it. The brightest shade (14 and 15) is the ramp's luminance 15.
 */
export const GTIA_PREVIEW: readonly string[] = Array.from({ length: 256 }, (_, byte) => {
  const even = byte & 0xfe;
  if (even === 0x1e) return MEASURED[0x1f];
  return MEASURED[even] ?? rampColour(byte >> 4, ((byte & 15) >> 1) * (15 / 7));
});

/** Said next to the swatches. */
export const GTIA_LUMINANCE_NOTE = 'GTIA ignores bit 0 of the luminance in these modes, so each odd column shows the same colour as the even column before it; the export still writes the byte you pick.';
