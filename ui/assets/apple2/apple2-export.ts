// "Export glimbyBASIC data": the asset's constants and one array per frame, as text the
// user pastes into a program.
import type { Apple2Asset } from './apple2-format';

/** A for the first frame, B for the second, then the frame's index. */
export function apple2FrameName(index: number): string {
  if (index === 0) return 'A';
  if (index === 1) return 'B';
  return String(index);
}

export function buildApple2Export(asset: Apple2Asset): string {
  const { width, height } = asset;
  const hires = asset.mode === 'HGR';
  const prefix = hires ? 'HGR' : 'LORES';
  const lines = [
    `' GlimbyStudio Apple II ${hires ? 'hi-res' : 'lo-res'} ${asset.assetType} export`,
    `CONST ${prefix}_SCREEN_WIDTH = ${hires ? 280 : 40}`,
    // The mixed mode keeps four text lines at the bottom, but the screen is still 48 rows.
    `CONST ${prefix}_SCREEN_HEIGHT = ${hires ? 192 : 48}`,
    `CONST ${prefix}_ASSET_WIDTH = ${width}`,
    `CONST ${prefix}_ASSET_HEIGHT = ${height}`,
    `CONST ${prefix}_ANCHOR_X = ${asset.anchorX}`,
    `CONST ${prefix}_ANCHOR_Y = ${asset.anchorY}`,
    `CONST ${prefix}_ADVANCE_X = ${asset.advanceX}`,
    hires ? `CONST HGR_PHASE = ${asset.hgrPhase === 1 ? 1 : 0}` : 'CONST LORES_TRANSPARENT = 0',
    '',
    hires
      ? "' Each value is one hi-res pixel: 0 is clear and 1 is set. HGR colours depend on pixel phase and screen X alignment."
      : "' Each value is one Apple II lo-res colour cell. Zero is transparent.",
  ];
  asset.frames.forEach((frame, index) => {
    const values = frame.flatMap((row) => row.map((value) => (hires ? String(value ? 1 : 0) : `$${(value & 15).toString(16).toUpperCase()}`)));
    lines.push(`DIM ${prefix}_FRAME_${apple2FrameName(index)}[${width * height - 1}] AS U8 = ${values.join(', ')}`);
  });
  lines.push('', hires ? "' Use the values with your glimbyBASIC hi-res bitmap drawing loop." : "' Draw each non-zero cell with GFX_COLOR followed by FILLBOX.");
  return `${lines.join('\n')}\n`;
}
