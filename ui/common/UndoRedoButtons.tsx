// A workshop header's Undo and Redo, on the workshop's edit history.
import type { WorkshopEditHistory } from './use-edit-history';

export function UndoRedoButtons({ edits }: { edits: WorkshopEditHistory }) {
  return (
    <>
      <button type="button" className="button" disabled={!edits.canUndo} onClick={() => edits.history.undo()}>
        ↶ Undo
      </button>
      <button type="button" className="button" disabled={!edits.canRedo} onClick={() => edits.history.redo()}>
        ↷ Redo
      </button>
    </>
  );
}
