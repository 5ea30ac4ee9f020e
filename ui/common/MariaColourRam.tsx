// The project's Atari 7800 colour RAM as both 7800 workshops edit it: one background picker
// (MARIA has one background register, copied into every palette) and three pickers for each
// of the eight palettes. A picker opens 256 swatches, 16 a row (rows are hues, columns
// luminance); the popup closes on a choice, a pointer press outside it, or Escape. Offers:
// <MariaColourRam table backgroundHelp onChange />, where onChange gets the new table and
// the activity text of the edit.
import { useState } from 'react';
import { hexByte } from './hex-bytes';
import { MARIA_PREVIEW, mariaColour, mariaLongForm } from './maria-colours';
import { useOutsidePress } from './use-outside-press';

export interface MariaColourRamProps {
  /** Eight rows of background and colours 1 to 3. */
  table: readonly (readonly number[])[];
  /** The background popup's help, which each workshop words for its own art. */
  backgroundHelp: string;
  onChange(table: number[][], activity: string): void;
}

type Slot = { palette: number; colour: number } | 'background';

const sameSlot = (a: Slot | null, b: Slot) => (a === 'background' || b === 'background' ? a === b : a !== null && a.palette === b.palette && a.colour === b.colour);

/** The table with one slot set: the background goes into every row. */
export function withColourRamSlot(table: readonly (readonly number[])[], slot: Slot, byte: number): number[][] {
  return table.map((row, p) => row.map((value, c) => (slot === 'background' ? (c === 0 ? byte : value) : p === slot.palette && c === slot.colour ? byte : value)));
}

export function MariaColourRam({ table, backgroundHelp, onChange }: MariaColourRamProps) {
  const [open, setOpen] = useState<Slot | null>(null);
  const popupRef = useOutsidePress<HTMLDivElement>(open !== null, () => setOpen(null));

  const background = table[0]?.[0] ?? 0;
  const picker = (slot: Slot, byte: number, title: string, label: string) => (
    <div className="maria-colour-slot" ref={sameSlot(open, slot) ? popupRef : undefined}>
      <button
        type="button"
        className="maria-colour-button"
        title={title}
        aria-label={label}
        aria-haspopup="dialog"
        aria-expanded={sameSlot(open, slot)}
        style={{ background: mariaColour(byte) }}
        onClick={() => setOpen(sameSlot(open, slot) ? null : slot)}
      />
      {sameSlot(open, slot) && (
        <div className="atari-colour-popup maria-colour-popup" role="dialog" aria-label="MARIA colours">
          <p className="field-help">
            {slot === 'background'
              ? backgroundHelp
              : `Colour ${slot.colour} of palette ${slot.palette}. Rows are hues, top to bottom, starting with the grey ramp; columns are luminance 0-15. Emulator NTSC preview; the export writes the byte.`}
          </p>
          <div className="atari-colour-grid">
            {MARIA_PREVIEW.map((css, value) => (
              <button
                key={value}
                type="button"
                className={`atari-colour-swatch${value === byte ? ' is-selected' : ''}`}
                title={mariaLongForm(value)}
                aria-label={mariaLongForm(value)}
                style={{ background: css }}
                onClick={() => {
                  setOpen(null);
                  const activity = slot === 'background' ? `Set the shared background to ${hexByte(value)}` : `Set shared palette ${slot.palette} colour ${slot.colour} to ${hexByte(value)}`;
                  onChange(withColourRamSlot(table, slot, value), activity);
                }}
              />
            ))}
          </div>
        </div>
      )}
    </div>
  );

  return (
    <div className="maria-colour-ram" onKeyDown={(event) => event.key === 'Escape' && setOpen(null)}>
      <div className="maria-colour-row">
        <span className="field-title">Background</span>
        {picker('background', background, `The one background register ($20), shared by every palette · ${mariaLongForm(background)}`, `Background ${mariaLongForm(background)}`)}
      </div>
      {table.map((row, p) => (
        <div key={p} className="maria-colour-row">
          <span className="field-title">{`Palette ${p}`}</span>
          {[1, 2, 3].map((c) => picker({ palette: p, colour: c }, row[c], `Colour ${c} · ${mariaLongForm(row[c])}`, `Palette ${p} colour ${c} ${mariaLongForm(row[c])}`))}
        </div>
      ))}
    </div>
  );
}
