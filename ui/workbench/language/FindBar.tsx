// The find bar above the code editor.
import { useEffect, useRef } from 'react';
import { useDocumentState } from '../documents/document-store';
import { matchLabel } from './chooser-model';
import { closeFindBar, findCount, moveToMatch, setFindQuery, useFindBar } from './find-bar';

export function FindBar() {
  const find = useFindBar();
  // The count follows the text as it changes.
  useDocumentState();
  const field = useRef<HTMLInputElement>(null);

  useEffect(() => {
    if (!find.open) return;
    field.current?.focus();
    field.current?.select();
  }, [find.open, find.focusRequest]);

  if (!find.open) return null;
  const count = find.query === '' ? 0 : findCount();
  return (
    <div className="find-bar" role="search">
      <input
        ref={field}
        type="text"
        placeholder="Find in file…"
        aria-label="Find in file"
        value={find.query}
        onChange={(event) => setFindQuery(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') {
            event.preventDefault();
            moveToMatch(event.shiftKey);
          } else if (event.key === 'Escape') {
            event.preventDefault();
            closeFindBar();
          }
        }}
      />
      {find.query !== '' && (
        <span className="find-count" data-testid="find-count">
          {matchLabel(find.index, count)}
        </span>
      )}
      <button type="button" className="find-button" aria-label="Find next" title="Find next" onClick={() => moveToMatch(false)}>
        ↓
      </button>
      <button type="button" className="find-button" aria-label="Close find" title="Close find" onClick={closeFindBar}>
        ×
      </button>
    </div>
  );
}
