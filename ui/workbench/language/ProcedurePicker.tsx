// The Go-to-procedure picker of the source toolbar: the active document's procedures by name.
import { useMemo } from 'react';
import { activeDocument, useDocumentState } from '../documents/document-store';
import { revealLocation } from '../documents/document-actions';
import { isSourceFile, modelAddress } from '../documents/document-model';
import { pickerProcedures } from './language-queries';

export function ProcedurePicker() {
  const state = useDocumentState();
  const document = activeDocument(state);
  const procedures = useMemo(() => {
    if (!document || !isSourceFile(document.name)) return [];
    return pickerProcedures({ id: document.id, name: document.name, content: document.content, modelPath: modelAddress(document) });
  }, [document]);

  return (
    <label className="procedure-picker" title="Go to procedure">
      <span aria-hidden="true">⌘</span>
      <select
        aria-label="Go to procedure"
        value=""
        disabled={!document}
        onChange={(event) => {
          const chosen = procedures[Number(event.target.value)];
          if (chosen && document) void revealLocation(document.id, chosen.lineNumber);
        }}
      >
        <option value="" disabled>
          Go to procedure…
        </option>
        {procedures.map((procedure, index) => (
          <option key={procedure.id} value={index}>
            {procedure.name}
          </option>
        ))}
      </select>
    </label>
  );
}
