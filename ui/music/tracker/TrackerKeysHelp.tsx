// The pattern grid's keys, listed in each music workshop's help.
import { TRACKER_SHORTCUTS } from './tracker-keys';

export function TrackerKeysHelp() {
  return (
    <div className="tracker-keys-help">
      <h4>Keys in the pattern grid</h4>
      <table aria-label="Pattern grid keys">
        <tbody>
          {TRACKER_SHORTCUTS.map(([keys, what]) => (
            <tr key={keys}>
              <th scope="row">{keys}</th>
              <td>{what}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
