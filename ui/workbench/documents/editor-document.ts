// Which document an editor state holds: every state carries its document's id, model
// address and language, so the language features know what they act on.
import { Facet, type EditorState } from '@codemirror/state';

export interface EditorDocument {
  id: string;
  // The document's model address (glimbystudio://source/…), the key the language services use.
  address: string;
  language: string;
  name: string;
}

export const editorDocument = Facet.define<EditorDocument, EditorDocument | null>({
  combine: (values) => values[0] ?? null,
});

export function documentOf(state: EditorState): EditorDocument | null {
  return state.facet(editorDocument);
}

// The state as the language services read a source: its address and its text.
export function modelOf(state: EditorState): { uri: { toString(): string }; getValue(): string } {
  const address = documentOf(state)?.address ?? 'glimbystudio://source/untitled/untitled';
  return { uri: { toString: () => address }, getValue: () => state.doc.toString() };
}
