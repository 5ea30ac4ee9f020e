// The highlight colour picker: hue ring around a saturation/value square, presets,
// previews and a hex field.
import { useEffect, useRef, useState } from 'react';
import { clamp01, contrastInk, hexToHsv, hsvToHex, type Hsv } from './color-math';
import { DEFAULT_HIGHLIGHT } from './preference-model';

export const HIGHLIGHT_PRESETS: { name: string; color: string }[] = [
  { name: 'Glimby amber', color: '#f0b44d' },
  { name: 'Ember', color: '#ef6f5a' },
  { name: 'Bubblegum', color: '#ef86b5' },
  { name: 'Plum', color: '#b57ae0' },
  { name: 'Arcade blue', color: '#5b9cf5' },
  { name: 'Cavern cyan', color: '#3fc9c0' },
  { name: 'Machine green', color: '#6fc98a' },
  { name: 'Lemon', color: '#e7d352' },
];

const SIZE = 184;
const RING = 18;
const SQUARE = 92;

export function HighlightPicker({ color, onChange }: { color: string; onChange: (color: string) => void }) {
  const [hsv, setHsv] = useState<Hsv>(() => hexToHsv(color));
  const [hexText, setHexText] = useState<string | null>(null);
  const dragging = useRef<'ring' | 'square' | null>(null);

  // Adopt a colour from outside unless it is the picker's own value, so dragging does not jump.
  useEffect(() => {
    if (color !== hsvToHex(hsv)) setHsv(hexToHsv(color));
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [color]);

  const apply = (next: Hsv) => {
    setHsv(next);
    onChange(hsvToHex(next));
  };

  // Offsets within the wheel itself: WebKit reports element rectangles inside the zoomed
  // window in other units than pointer coordinates, while offsetX/offsetY stay local.
  const pointerAt = (event: React.PointerEvent) => ({
    x: event.nativeEvent.offsetX - SIZE / 2,
    y: event.nativeEvent.offsetY - SIZE / 2,
  });

  const track = (event: React.PointerEvent, mode: 'ring' | 'square') => {
    const { x, y } = pointerAt(event);
    if (mode === 'ring') {
      const angle = (Math.atan2(x, -y) * 180) / Math.PI;
      apply({ ...hsv, h: (angle + 360) % 360 });
    } else {
      apply({ ...hsv, s: clamp01((x + SQUARE / 2) / SQUARE), v: clamp01(1 - (y + SQUARE / 2) / SQUARE) });
    }
  };

  const current = hsvToHex(hsv);
  const knobAngle = (hsv.h * Math.PI) / 180;
  const knobRadius = SIZE / 2 - RING / 2;

  return (
    <div className="highlight-picker">
      <div className="highlight-main">
        <div
          className="hue-wheel"
          role="slider"
          tabIndex={0}
          aria-label="Highlight colour wheel"
          aria-valuemin={0}
          aria-valuemax={360}
          aria-valuenow={Math.round(hsv.h)}
          style={{ width: SIZE, height: SIZE }}
          onPointerDown={(event) => {
            const { x, y } = pointerAt(event);
            const inSquare = Math.abs(x) <= SQUARE / 2 && Math.abs(y) <= SQUARE / 2;
            const radius = Math.hypot(x, y);
            const mode = inSquare ? 'square' : radius >= SIZE / 2 - RING - 4 ? 'ring' : null;
            if (!mode) return;
            event.preventDefault();
            event.currentTarget.setPointerCapture(event.pointerId);
            event.currentTarget.focus();
            dragging.current = mode;
            track(event, mode);
          }}
          onPointerMove={(event) => {
            if (dragging.current) track(event, dragging.current);
          }}
          onPointerUp={() => {
            dragging.current = null;
          }}
          onKeyDown={(event) => {
            const hueStep = event.shiftKey ? 15 : 3;
            let next: Hsv | null = null;
            if (event.key === 'ArrowLeft') next = { ...hsv, h: (hsv.h - hueStep + 360) % 360 };
            if (event.key === 'ArrowRight') next = { ...hsv, h: (hsv.h + hueStep) % 360 };
            if (event.key === 'ArrowUp') next = { ...hsv, v: clamp01(hsv.v + 0.03) };
            if (event.key === 'ArrowDown') next = { ...hsv, v: clamp01(hsv.v - 0.03) };
            if (!next) return;
            event.preventDefault();
            apply(next);
          }}
        >
          <div className="hue-ring" />
          <div
            className="sv-square"
            style={{ width: SQUARE, height: SQUARE, background: `linear-gradient(to top, #000, transparent), linear-gradient(to right, #fff, ${hsvToHex({ h: hsv.h, s: 1, v: 1 })})` }}
          />
          <span
            className="hue-knob"
            style={{
              left: SIZE / 2 + Math.sin(knobAngle) * knobRadius,
              top: SIZE / 2 - Math.cos(knobAngle) * knobRadius,
              background: hsvToHex({ h: hsv.h, s: 1, v: 1 }),
            }}
          />
          <span
            className="sv-dot"
            style={{ left: SIZE / 2 - SQUARE / 2 + hsv.s * SQUARE, top: SIZE / 2 - SQUARE / 2 + (1 - hsv.v) * SQUARE, background: current }}
          />
        </div>
        <div className="highlight-side">
          <div className="highlight-presets" role="group" aria-label="Highlight colour presets">
            {HIGHLIGHT_PRESETS.map((preset) => (
              <button
                key={preset.color}
                type="button"
                className={`swatch${preset.color === current ? ' is-selected' : ''}`}
                style={{ background: preset.color }}
                title={preset.name}
                aria-label={preset.name}
                aria-pressed={preset.color === current}
                onClick={() => apply(hexToHsv(preset.color))}
              />
            ))}
          </div>
          <div className="highlight-previews" aria-hidden="true">
            <span className="preview-chip filled" style={{ background: current, color: contrastInk(current) }}>
              Run
            </span>
            <span className="preview-chip outlined" style={{ borderColor: current, color: current }}>
              main.cbs
            </span>
            <span className="preview-tab" style={{ boxShadow: `inset 0 -2px 0 ${current}` }}>
              Options
            </span>
          </div>
          <div className="highlight-hex">
            <label>
              <span>Hex</span>
              <input
                type="text"
                spellCheck={false}
                value={hexText ?? current.toUpperCase()}
                onChange={(event) => {
                  setHexText(event.target.value);
                  const match = /^#?([0-9a-f]{6})$/i.exec(event.target.value.trim());
                  if (match) apply(hexToHsv(`#${match[1].toLowerCase()}`));
                }}
                onBlur={() => setHexText(null)}
              />
            </label>
            <button type="button" className="button subtle" disabled={current === DEFAULT_HIGHLIGHT} onClick={() => apply(hexToHsv(DEFAULT_HIGHLIGHT))}>
              Reset
            </button>
          </div>
        </div>
      </div>
      <p className="settings-note">
        Drag the ring to choose a hue and the square to set how strong and how bright it is. The highlight applies to the whole
        studio once you save.
      </p>
    </div>
  );
}
