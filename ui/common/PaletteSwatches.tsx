// A row of colour swatches to pick a drawing colour from. Offers:
// <PaletteSwatches colours={[{ index, css, name }]} selected onSelect label? />.
export interface Swatch {
  index: number;
  /** CSS colour shown. */
  css: string;
  /** Tooltip and accessible name, such as "1 · White". */
  name: string;
}

export interface PaletteSwatchesProps {
  colours: readonly Swatch[];
  selected: number;
  onSelect(index: number): void;
  label?: string;
  disabled?: boolean;
}

export function PaletteSwatches({ colours, selected, onSelect, label = 'Colours', disabled = false }: PaletteSwatchesProps) {
  return (
    <div className="palette-swatches" role="radiogroup" aria-label={label}>
      {colours.map((swatch) => (
        <button
          key={swatch.index}
          type="button"
          role="radio"
          aria-checked={swatch.index === selected}
          aria-label={swatch.name}
          title={swatch.name}
          disabled={disabled}
          className={`palette-swatch${swatch.index === selected ? ' is-selected' : ''}`}
          style={{ background: swatch.css }}
          onClick={() => onSelect(swatch.index)}
        />
      ))}
    </div>
  );
}
