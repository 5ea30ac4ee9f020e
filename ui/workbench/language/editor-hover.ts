// Hover text over a name in a glimbyBASIC document: its signature and the comment above its
// declaration, from the project's sources and the compiler's API files.
import { hoverTooltip } from '@codemirror/view';
import { documentOf, modelOf } from '../documents/editor-document';
import { GLIMBY_LANGUAGE_ID } from './glimby-grammar';
import { hoverFor } from './hover-model';
import { gatherRequest } from './language-service';
import { wordAt } from './navigation';

export const hoverInfo = hoverTooltip(
  async (view, pos) => {
    const state = view.state;
    if (documentOf(state)?.language !== GLIMBY_LANGUAGE_ID) return null;
    const word = wordAt(state, pos);
    if (!word) return null;
    const line = state.doc.lineAt(pos);
    let start = pos - line.from;
    while (start > 0 && /[A-Za-z0-9_$]/.test(line.text[start - 1])) start--;
    const text = hoverFor(await gatherRequest(modelOf(state), 'includes', (address) => address), word);
    if (!text) return null;
    return {
      pos: line.from + start,
      end: line.from + start + word.length,
      above: true,
      create: () => {
        const dom = document.createElement('div');
        dom.className = 'hover-info';
        dom.dataset.testid = 'hover-info';
        const signature = dom.appendChild(document.createElement('div'));
        signature.className = 'hover-signature';
        signature.textContent = text.signature;
        const comment = dom.appendChild(document.createElement('div'));
        comment.className = 'hover-comment';
        comment.textContent = text.comment ? `${text.comment}\n— ${text.documentName}` : text.documentName;
        return { dom };
      },
    };
  },
  { hoverTime: 350 },
);
