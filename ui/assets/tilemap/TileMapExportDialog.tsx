// The include export dialog of the tile map workshops: the shared dialog with the texts the
// three map editors have in common, listing the project's existing includes while it is open.
import { ExportIncludeDialog, useExistingIncludes } from '../../common/ExportIncludeDialog';

export interface TileMapExportDialogProps {
  eyebrow: string;
  title: string;
  /** What a failed listing could not load, e.g. "NES background includes". */
  listSubject: string;
  name: string;
  onNameChange(name: string): void;
  nameNote: string;
  loadNames?: () => Promise<string[]>;
  error: string | null;
  /** The export is under way. */
  busy: boolean;
  onCancel(): void;
  onExport(): void;
}

export function TileMapExportDialog({ eyebrow, title, listSubject, name, onNameChange, nameNote, loadNames, error, busy, onCancel, onExport }: TileMapExportDialogProps) {
  const existing = useExistingIncludes(true, loadNames);
  return (
    <ExportIncludeDialog
      eyebrow={eyebrow}
      title={title}
      text="Type a new .cbi name, or choose an existing project include to replace."
      name={name}
      onNameChange={onNameChange}
      nameNote={nameNote}
      existing={existing.error ? { ...existing, error: existing.error.replace('Could not list the existing includes', `Could not load existing ${listSubject}`) } : existing}
      chooserLabel="Choose existing project include"
      noExistingText="No existing .cbi includes"
      safeTargets={existing.names === null ? 'Loading existing project includes…' : existing.names.length > 0 ? `${existing.names.length} existing .cbi include(s) available.` : `No ${listSubject} in src/ yet.`}
      help=""
      error={error}
      busy={busy || existing.names === null}
      onCancel={onCancel}
      onExport={onExport}
    />
  );
}
