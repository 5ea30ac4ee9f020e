// The charset include export: the include name, the generated includes it may replace
// (whose installed range it adopts), and the glyph range to write.
import { useEffect, useState } from 'react';
import { ExportIncludeDialog, useExistingIncludes } from '../../common/ExportIncludeDialog';
import { downloadText } from '../../common/download';
import type { C64ScreenPalette } from '../../common/c64-character-colours';
import { checkIncludeName } from '../c64-sprite/sprite-include';
import type { CharsetVariant } from './charset-format';
import {
  adoptedRangeNote,
  buildCharsetInclude,
  charsetSymbol,
  defaultCharsetIncludeName,
  defaultGlyphRange,
  rangeOfInclude,
  sameIncludeName,
  type GlyphRange,
} from './charset-include';
import type { CharsetMode, Glyph } from './glyph-bytes';
import { CHARSET_TEXTS } from './charset-view-model';

interface CharsetExportDialogProps {
  variant: CharsetVariant;
  mode: CharsetMode;
  palette: C64ScreenPalette;
  glyphs: readonly Glyph[];
  loadedFileName: string | null;
  onLoadExportNames?(): Promise<string[]>;
  onLoadExportIncludeText?(name: string): Promise<string | null>;
  onExportInclude?(name: string, text: string): Promise<string | null>;
  onCancel(): void;
  onExported(fileName: string): void;
}

export function CharsetExportDialog(props: CharsetExportDialogProps) {
  const { variant } = props;
  const atari = variant === 'atari8';
  const [name, setName] = useState(() => defaultCharsetIncludeName(props.loadedFileName));
  const [range, setRange] = useState<GlyphRange>(() => defaultGlyphRange(variant));
  const [note, setNote] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const existing = useExistingIncludes(true, props.onLoadExportNames);

  const adoptFrom = async (typed: string) => {
    const match = (existing.names ?? []).find((candidate) => sameIncludeName(candidate, typed));
    if (!match || !props.onLoadExportIncludeText) return;
    const text = await props.onLoadExportIncludeText(match);
    const adopted = text === null ? null : rangeOfInclude(text);
    if (adopted === null) return;
    setRange(adopted);
    setNote(adoptedRangeNote(match));
  };

  // The proposed name may already be one of the existing includes.
  useEffect(() => {
    if (existing.names !== null) void adoptFrom(name);
    // Only when the list arrives; typing adopts through changeName.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [existing.names]);

  const changeName = (value: string) => {
    setName(value);
    setError(null);
    void adoptFrom(value);
  };

  const symbol = charsetSymbol(name, variant);
  const setEnd = (end: 'first' | 'last', value: string) => {
    setRange((current) => ({ ...current, [end]: Math.trunc(Number(value)) || 0 }));
    setNote(null);
  };

  const submit = async () => {
    const checked = checkIncludeName(name);
    if (!checked.ok) return setError(checked.error);
    const text = buildCharsetInclude({ ...props, range, includeName: checked.name });
    if (!props.onExportInclude) {
      downloadText(checked.name, text, 'text/plain');
      return props.onExported(checked.name.split('/').pop() ?? checked.name);
    }
    setBusy(true);
    const path = await props.onExportInclude(checked.name, text);
    setBusy(false);
    if (path) props.onExported(path.split(/[\\/]/).pop() ?? path);
  };

  const kind = atari ? 'tile' : 'charset';
  const count = existing.names?.length ?? 0;
  return (
    <ExportIncludeDialog
      eyebrow={CHARSET_TEXTS[variant].region}
      title={atari ? 'Export tile include' : 'Export charset include'}
      text={`Write ${props.loadedFileName ?? CHARSET_TEXTS[variant].thing} to a .cbi include in the project’s src folder.`}
      name={name}
      onNameChange={changeName}
      nameNote={`Type a new name, or choose one of the generated includes already in src/. The .cbi extension is added automatically. The name becomes the symbols: ${symbol} for the glyph array and ${
        atari ? `${symbol}_DEFINE_TILES for the routine that wires the tiles to TILE_DEFINE.` : `${symbol}_INSTALL_CHARSET for the routine that wires it into character memory.`
      }`}
      existing={existing}
      chooserLabel={`Choose existing ${kind} include`}
      noExistingText={`No existing ${kind} includes`}
      safeTargets={
        existing.names === null
          ? 'Loading existing includes…'
          : count > 0
            ? `${count} generated ${kind} include(s) can be replaced. Anything hand-written is refused.`
            : `No generated ${kind} includes in src/ yet. A new one will be created.`
      }
      help={
        atari
          ? 'Only the chosen range is written, in glyph order. The tile IDs passed to the generated _DEFINE_TILES start at the first ID and run upward from there.'
          : 'Only the chosen range is written. A game that keeps the ROM letters and digits should leave them out; a demo that installs a whole font wants 0..255.'
      }
      summary={note ?? undefined}
      error={error}
      busy={busy}
      onCancel={props.onCancel}
      onExport={() => void submit()}
    >
      <div className="glyph-range">
        <label className="field-title">
          First glyph
          <input className="text-input" type="number" min={0} max={255} value={range.first} onChange={(event) => setEnd('first', event.target.value)} />
        </label>
        <label className="field-title">
          Last glyph
          <input className="text-input" type="number" min={0} max={255} value={range.last} onChange={(event) => setEnd('last', event.target.value)} />
        </label>
      </div>
    </ExportIncludeDialog>
  );
}
