// The button row in a workshop's header: New, Open, Save and Export under the workshop's own
// labels, then Undo, Redo and Back to code, and the hidden file picker behind Open.
import { useRef } from 'react';
import { FileOpenInput } from '../../common/FileOpenInput';
import { UndoRedoButtons } from '../../common/UndoRedoButtons';
import type { WorkshopEditHistory } from '../../common/use-edit-history';

export interface WorkshopActionLabels {
  create: string;
  open: string;
  save: string;
  export: string;
}

export interface WorkshopActionsProps {
  labels: WorkshopActionLabels;
  /** False when the host cannot create a file here (no project). */
  canCreate: boolean;
  onCreate(): void;
  /** The file types Open offers. */
  accept: string;
  onOpenFile(file: File): void;
  onSave(): void;
  onExport(): void;
  /** Imports a picture into the workshop; the Import PNG button shows when given. */
  onImportPicture?(file: File): void;
  /** Opens the Export PNG dialog; the button shows when given. */
  onExportPicture?(): void;
  edits: WorkshopEditHistory;
  onClose(): void;
}

export function WorkshopActions({ labels, canCreate, onCreate, accept, onOpenFile, onSave, onExport, onImportPicture, onExportPicture, edits, onClose }: WorkshopActionsProps) {
  const openInput = useRef<HTMLInputElement>(null);
  const pictureInput = useRef<HTMLInputElement>(null);
  return (
    <>
      <div className="workshop-actions">
        <button type="button" className="button" disabled={!canCreate} onClick={onCreate}>
          {labels.create}
        </button>
        <button type="button" className="button" onClick={() => openInput.current?.click()}>
          {labels.open}
        </button>
        <button type="button" className="button" onClick={onSave}>
          {labels.save}
        </button>
        <button type="button" className="button" onClick={onExport}>
          {labels.export}
        </button>
        {onImportPicture && (
          <button type="button" className="button" onClick={() => pictureInput.current?.click()}>
            Import PNG
          </button>
        )}
        {onExportPicture && (
          <button type="button" className="button" onClick={onExportPicture}>
            Export PNG
          </button>
        )}
        <UndoRedoButtons edits={edits} />
        <button type="button" className="button primary" onClick={onClose}>
          Back to code
        </button>
      </div>
      <FileOpenInput inputRef={openInput} accept={accept} onFile={onOpenFile} />
      {onImportPicture && <FileOpenInput inputRef={pictureInput} accept="image/png,.png" onFile={onImportPicture} />}
    </>
  );
}
