// The NES and Atari sprite include export: the include name, the existing sprite includes
// to replace, and which of the project's sprites of the machine go in. The checks run in
// order: the name, then a ticked sprite, then the `-sprites.cbi` ending.
import { useEffect, useState } from 'react';
import { ExportIncludeDialog, useExistingIncludes } from '../../common/ExportIncludeDialog';
import { downloadText } from '../../common/download';
import type { ExportSource, WorkshopProps } from '../frame/workshop-contract';
import { checkSpriteExport } from './sprite-symbols';

export interface SpriteSetTexts {
  eyebrow: string;
  text: string;
  defaultName: string;
  group: string;
  none: string;
  loadError: string;
  noneTicked: string;
  exportLabel: string;
  /** The export button waits only for loading (Atari), or also for a ticked sprite (NES). */
  needsTick: boolean;
}

export interface SpriteSetExportDialogProps<T> {
  texts: SpriteSetTexts;
  current: T;
  describe(source: ExportSource<T>): string;
  build(includeName: string, sources: ExportSource<T>[]): string;
  /** The workshop's host flows: the project's sprites, the existing includes, the write. */
  host: Pick<WorkshopProps<T>, 'onLoadExportSources' | 'onLoadExportNames' | 'onExportInclude'>;
  onCancel(): void;
  onExported(fileName: string): void;
}

export function SpriteSetExportDialog<T>(props: SpriteSetExportDialogProps<T>) {
  const { texts } = props;
  const [name, setName] = useState(texts.defaultName);
  const [sources, setSources] = useState<ExportSource<T>[] | null>(null);
  const [ticked, setTicked] = useState<Set<string>>(new Set());
  const [loadError, setLoadError] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const existing = useExistingIncludes(true, props.host.onLoadExportNames);

  useEffect(() => {
    let live = true;
    const load = props.host.onLoadExportSources ? props.host.onLoadExportSources(props.current) : Promise.resolve([{ id: 'current', name: 'sprite', project: props.current }]);
    load.then(
      (list) => {
        if (!live) return;
        setSources(list);
        setTicked(new Set(list.filter((source) => source.project === props.current).map((source) => source.id)));
      },
      (failure) => {
        if (!live) return;
        setSources([]);
        setLoadError(`${texts.loadError}${failure instanceof Error ? failure.message : String(failure)}`);
      },
    );
    return () => {
      live = false;
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const submit = async () => {
    const chosen = (sources ?? []).filter((source) => ticked.has(source.id));
    const checked = checkSpriteExport(name, chosen.length, texts.noneTicked);
    if (!checked.ok) {
      setError(checked.error);
      return;
    }
    const text = props.build(checked.name, chosen);
    setBusy(true);
    try {
      const written = props.host.onExportInclude ? await props.host.onExportInclude(checked.name, text) : (downloadText(checked.name, text), checked.name);
      if (written) props.onExported(written.split(/[\\/]/).pop() ?? written);
    } finally {
      setBusy(false);
    }
  };

  const names = existing.names;
  return (
    <ExportIncludeDialog
      eyebrow={texts.eyebrow}
      title="Export sprite include"
      text={texts.text}
      name={name}
      onNameChange={(typed) => {
        setName(typed);
        setError(null);
      }}
      nameNote="Type a new name below, or choose one of the existing safe sprite includes. The .cbi extension is added automatically."
      existing={{ names: names === null ? null : names.filter((n) => /-sprites\.cbi$/i.test(n)), error: existing.error }}
      chooserLabel="Choose existing sprite include"
      chooserPrompt="Select an existing *-sprites.cbi file…"
      noExistingText="No existing sprite includes"
      safeTargets={names === null ? 'Loading existing sprite includes…' : names.length > 0 ? `${names.length} existing sprite include(s) available.` : 'No existing *-sprites.cbi files found in src/.'}
      help=""
      error={error ?? loadError}
      exportLabel={texts.exportLabel}
      busy={busy || sources === null || (texts.needsTick && ticked.size === 0)}
      onCancel={props.onCancel}
      onExport={() => void submit()}
    >
      <fieldset className="sprite-export-sources">
        <legend className="field-title">{texts.group}</legend>
        {sources === null ? (
          <p className="field-help">Loading project sprites…</p>
        ) : sources.length === 0 ? (
          <p className="field-help">{texts.none}</p>
        ) : (
          sources.map((source) => (
            <label key={source.id} className="sprite-export-source">
              <input
                type="checkbox"
                checked={ticked.has(source.id)}
                onChange={(event) => {
                  const next = new Set(ticked);
                  if (event.target.checked) next.add(source.id);
                  else next.delete(source.id);
                  setTicked(next);
                }}
              />
              <span>{source.name}</span>
              <span className="muted">{props.describe(source)}</span>
            </label>
          ))
        )}
      </fieldset>
    </ExportIncludeDialog>
  );
}
