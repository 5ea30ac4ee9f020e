// The sprite include export: the include name, the existing sprite includes to replace,
// and which of the project's C64 sprites go into the include.
import { useEffect, useState } from 'react';
import { ExportIncludeDialog, useExistingIncludes } from '../../common/ExportIncludeDialog';
import { downloadText } from '../../common/download';
import type { ExportSource } from '../frame/workshop-contract';
import type { C64SpriteAsset } from './sprite-format';
import { NO_SPRITE_SELECTED, buildC64SpriteInclude, checkSpriteIncludeName } from './sprite-include';

interface SpriteExportDialogProps {
  current: C64SpriteAsset;
  onLoadExportSources?(current: C64SpriteAsset): Promise<ExportSource<C64SpriteAsset>[]>;
  onLoadExportNames?(): Promise<string[]>;
  onExportInclude?(name: string, text: string): Promise<string | null>;
  onCancel(): void;
  onExported(fileName: string): void;
}

export function SpriteExportDialog(props: SpriteExportDialogProps) {
  const [name, setName] = useState('c64-sprites.cbi');
  const [sources, setSources] = useState<ExportSource<C64SpriteAsset>[] | null>(null);
  const [ticked, setTicked] = useState<Set<string>>(new Set());
  const [loadError, setLoadError] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const existing = useExistingIncludes(true, props.onLoadExportNames);

  useEffect(() => {
    let live = true;
    const load = props.onLoadExportSources
      ? props.onLoadExportSources(props.current)
      : Promise.resolve([{ id: 'current', name: 'sprite', project: props.current }]);
    load.then(
      (list) => {
        if (!live) return;
        setSources(list);
        setTicked(new Set(list.map((source) => source.id)));
      },
      (failure) => {
        if (!live) return;
        setSources([]);
        setLoadError(`Could not load C64 sprite export options: ${failure instanceof Error ? failure.message : String(failure)}`);
      },
    );
    return () => {
      live = false;
    };
    // The dialog loads once per opening.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const count = existing.names?.length ?? 0;
  const chosen = (sources ?? []).filter((source) => ticked.has(source.id));

  const submit = async () => {
    const checked = checkSpriteIncludeName(name);
    if (!checked.ok) return setError(checked.error);
    if (chosen.length === 0) return setError(NO_SPRITE_SELECTED);
    const text = buildC64SpriteInclude(chosen);
    if (!props.onExportInclude) {
      downloadText(checked.name, text, 'text/plain');
      return props.onExported(checked.name.split('/').pop() ?? checked.name);
    }
    setBusy(true);
    setError(null);
    const path = await props.onExportInclude(checked.name, text);
    setBusy(false);
    if (path) props.onExported(path.split(/[\\/]/).pop() ?? path);
  };

  return (
    <ExportIncludeDialog
      eyebrow="C64 Sprite Workshop"
      title="Export sprite include"
      text="Write the current C64 sprite frames to a reusable .cbi include."
      name={name}
      onNameChange={(value) => {
        setName(value);
        setError(null);
      }}
      nameNote="Type a new name below, or choose one of the existing safe sprite includes. The .cbi extension is added automatically."
      existing={existing}
      chooserLabel="Choose existing sprite include"
      noExistingText="No existing sprite includes"
      chooserPrompt="Select an existing *-sprites.cbi file…"
      safeTargets={
        existing.names === null
          ? 'Loading existing sprite includes…'
          : count > 0
            ? `${count} existing sprite include(s) available.`
            : 'No existing *-sprites.cbi files found in src/.'
      }
      help=""
      error={error ?? loadError}
      busy={busy || sources === null || chosen.length === 0}
      onCancel={props.onCancel}
      onExport={() => void submit()}
    >
      <fieldset className="export-sources">
        <legend>C64 sprites to include</legend>
        {sources === null && <p className="muted">Loading project sprites…</p>}
        {sources !== null && sources.length === 0 && <p className="muted">No C64 sprite projects are available.</p>}
        {(sources ?? []).map((source) => (
          <label key={source.id} className="checkbox-row">
            <input
              type="checkbox"
              checked={ticked.has(source.id)}
              onChange={(event) => {
                const next = new Set(ticked);
                if (event.target.checked) next.add(source.id);
                else next.delete(source.id);
                setTicked(next);
                setError(null);
              }}
            />
            {source.name}
            <span className="muted">{`${source.project.frames.length} frame(s) · ${source.project.mode === 'multicolor' ? 'multicolor' : 'standard'}`}</span>
          </label>
        ))}
      </fieldset>
    </ExportIncludeDialog>
  );
}
